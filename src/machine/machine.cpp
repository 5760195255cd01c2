/*
 * Builds the machine around a host slot that may stay empty until a call goes through it.
 */
#include "machine/machine.h"

#include <stdexcept>
#include <utility>

namespace quadrake {

Machine::Machine(double pace) : services(slot_, inputState, pace) {}

void Machine::Attach(std::unique_ptr<Host> host) { slot_.host = std::move(host); }

void Machine::Reset() {
    screen.SetScreenMode(kMenuMode);
    // Assigned in place, because input keeps a reference to this object.
    inputState = InputState{};
    services.Reset();
}

Host& Machine::HostSlot::Get() const {
    if (!host) throw std::logic_error("the machine has no host attached");
    return *host;
}

}  // namespace quadrake
