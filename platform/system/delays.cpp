#include "platform/system/delays.h"

#include <chrono>
#include <thread>

namespace dos {

void HostDelays::Delay(int milliseconds) {
    if (beforeWait_) beforeWait_();
    if (!on_ || milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace dos
