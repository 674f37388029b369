#pragma once

#include "cataloguer/state/cataloguer.h"

namespace voltary {

// The main menu, from the end of start-up until Esc.
void MainMenu(Cataloguer& cataloguer);

// "Set Drive For Cataloging": a letter from A to the last drive becomes catalogDrive.
void DrivePrompt(Cataloguer& cataloguer);

// Runs a report entry with the destination settled: ASK ME asks first (Esc runs nothing),
// and reportLocation gets its value back afterwards.
void RunReport(Cataloguer& cataloguer, const std::function<void(Cataloguer&, bool print)>& report);

}  // namespace voltary
