// The typed emitter: an emitter of an owner type throwing events of one type.
#pragma once

#include "Vorlen/TGenericEmitter.h"

namespace Vorlen {

template <class TOwner, class TEvent>
class TEmitter : public TGenericEmitter
{
public:
  TEmitter() = default;
  explicit TEmitter(TOwner* a_pOwner) : TGenericEmitter(a_pOwner) {}

  void Create(TOwner* a_pOwner) { TGenericEmitter::Create(a_pOwner); }
  void Throw(TEvent* a_pEvent) { TGenericEmitter::Throw(a_pEvent); }
  TOwner* GetOwner() const { return static_cast<TOwner*>(TGenericEmitter::GetOwner()); }
};

}  // namespace Vorlen
