#pragma once
// The reachability twin for tests: its status is whatever the test sets, and probes answer on Poll().
#include <vector>

#include "platform/net/Reachability.h"

namespace vorlix {

class HeadlessReachability final : public Reachability {
 public:
  /// Starts as `initial`.
  explicit HeadlessReachability(Status initial = Status::ReachableViaNetwork) : status_(initial) {}

  Status Current() override { return status_; }
  void Probe(const void* owner, ProbeCallback done) override;
  void CancelOwner(const void* owner) override;
  /// Answers every waiting probe with the status set at that moment.
  void Poll() override;

  /// Sets the status that Current() and later probe answers report.
  void Set(Status status) { status_ = status; }
  /// How many probes were asked for so far.
  int Probes() const { return probes_; }

 private:
  Status status_;
  int probes_ = 0;
  struct Waiter {
    unsigned serial;
    const void* owner;
    ProbeCallback done;
  };
  unsigned nextSerial_ = 1;
  std::vector<Waiter> waiting_;
};

}  // namespace vorlix
