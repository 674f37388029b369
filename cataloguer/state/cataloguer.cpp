/*
 * Selects the drive recorded at start-up, then changes to the directory recorded then.
 */
#include "cataloguer/state/cataloguer.h"

namespace voltary {

void ReturnToStartDirectory(const dos::Services& services, const StartingPoint& start) {
    services.dos.SelectDisk(start.drive);
    services.dos.ChangeDirectory(start.directory);
}

}  // namespace voltary
