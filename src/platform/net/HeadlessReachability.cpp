#include "platform/net/HeadlessReachability.h"

namespace vorlix {

void HeadlessReachability::Probe(const void* owner, ProbeCallback done) {
  ++probes_;
  waiting_.push_back(Waiter{nextSerial_++, owner, std::move(done)});
}

void HeadlessReachability::CancelOwner(const void* owner) {
  std::erase_if(waiting_, [owner](const Waiter& w) { return w.owner == owner; });
}

void HeadlessReachability::Poll() {
  // Callbacks may probe again (answered next Poll) or cancel waiters still in this batch.
  unsigned last = nextSerial_ - 1;
  while (!waiting_.empty() && waiting_.front().serial <= last) {
    Waiter w = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    if (w.done) w.done(status_);
  }
}

}  // namespace vorlix
