/*
 * Sleeps the calling thread, running the flush hook first and only when it really sleeps.
 */
#include "platform/system/delays.h"

#include <chrono>
#include <thread>

namespace dos {

void HostDelays::Delay(int milliseconds) {
    if (!on_ || milliseconds <= 0) return;
    if (beforeWait_) beforeWait_();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace dos
