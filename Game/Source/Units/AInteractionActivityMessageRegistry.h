// The pools of activity messages, one per message class; owned by the
// interaction manager.
// Least version: only what its callers need so far.
#pragma once

class AInteractionActivityMessage;

class AInteractionActivityMessageRegistry
{
public:
  AInteractionActivityMessageRegistry() = default;
  ~AInteractionActivityMessageRegistry() = default;

  AInteractionActivityMessageRegistry(const AInteractionActivityMessageRegistry&) = delete;
  AInteractionActivityMessageRegistry& operator=(const AInteractionActivityMessageRegistry&) = delete;

  // A message a sequence gives back: it is reset (no message class has a
  // pool yet to take it).
  void Release(AInteractionActivityMessage* a_pMessage);
};
