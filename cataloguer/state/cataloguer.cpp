#include "cataloguer/state/cataloguer.h"

namespace voltary {

void ReturnToStartDirectory(Cataloguer& c) {
    c.sv.dos.SelectDisk(c.startDrive);
    c.sv.dos.ChangeDirectory(c.startDirectory);
}

}  // namespace voltary
