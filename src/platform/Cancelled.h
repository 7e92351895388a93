#pragma once

namespace velmora {

// The caller's stop token was triggered. A failure type carries it as a case of its own, never as an
// error: a stopped job is nobody's failure, and callers end quietly on it instead of showing a sentence.
struct Cancelled
{
    friend bool operator==(Cancelled, Cancelled) { return true; }
};

} // namespace velmora
