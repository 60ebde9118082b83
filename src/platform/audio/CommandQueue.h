#pragma once
// CommandQueue: a single-producer single-consumer ring of audio commands. The main thread pushes,
// the audio callback pops; neither ever waits for the other.
#include <array>
#include <atomic>
#include <cstddef>

#include "platform/audio/AudioTypes.h"

class CommandQueue {
 public:
  static constexpr size_t kCapacity = 8192;  // a power of two

  // False when the ring is full; the caller keeps the command and tries again later.
  bool Push(const AudioCommand& c) {
    const size_t head = m_Head.load(std::memory_order_relaxed);
    const size_t tail = m_Tail.load(std::memory_order_acquire);
    if (head - tail >= kCapacity) return false;
    m_Ring[head & (kCapacity - 1)] = c;
    m_Head.store(head + 1, std::memory_order_release);
    return true;
  }
  bool Pop(AudioCommand& out) {
    const size_t tail = m_Tail.load(std::memory_order_relaxed);
    const size_t head = m_Head.load(std::memory_order_acquire);
    if (tail == head) return false;
    out = m_Ring[tail & (kCapacity - 1)];
    m_Tail.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<AudioCommand, kCapacity> m_Ring{};
  alignas(64) std::atomic<size_t> m_Head{0};
  alignas(64) std::atomic<size_t> m_Tail{0};
};
