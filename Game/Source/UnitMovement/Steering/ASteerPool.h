// Where every steer comes from: steers are made in place in fixed slots and
// go back there, so units switch steers without touching the heap. A class
// registered with 288 bytes or more takes one of 40 large slots (each fits
// the largest steer class); a smaller one takes one of 320 slots of 304 bytes.
#pragma once

#include "UnitMovement/Steering/ASteer.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ASteerPool : public Vorlen::TObject, public Vorlen::TSingleton<ASteerPool>
{
  TDECLARE_CLASS(ASteerPool, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_SMALL_STEERS = 320;
  static constexpr Vorlen::TINT32 MAX_NUM_LARGE_STEERS = 40;
  static constexpr Vorlen::TUINT32 SMALL_SLOT_SIZE = 304;
  static constexpr Vorlen::TUINT32 SMALL_SLOT_ALIGNMENT = 16;
  // Registered sizes from here on take a large slot.
  static constexpr Vorlen::TUINT32 LARGE_STEER_SIZE = 288;

  ASteerPool();
  // The large pool goes first, then the small one.
  ~ASteerPool() override = default;

  // A new, uninitialised steer of the class; null (after the pool's
  // assertion) when its pool is full, or when the class is no steer class or
  // cannot be made.
  ASteer* New(Vorlen::TClass* a_pSteerClass);
  // Destroys the steer and frees its slot; a steer from elsewhere is
  // reported and left alone.
  void Delete(ASteer* a_pSteer);
  using Vorlen::TObject::Delete;

  static Vorlen::TBOOL IsLargeClass(const Vorlen::TClass* a_pClass) { return a_pClass->GetClassSize() >= LARGE_STEER_SIZE; }

  const Vorlen::T2DynamicObjectPool<ASteer>& GetSmallPool() const { return m_oSmallPool; }
  const Vorlen::T2DerivedDynamicObjectPool<ASteer>& GetLargePool() const { return m_oLargePool; }

private:
  Vorlen::T2DynamicObjectPool<ASteer> m_oSmallPool;
  Vorlen::T2DerivedDynamicObjectPool<ASteer> m_oLargePool;
};

static_assert(ASteerPool::LARGE_STEER_SIZE <= ASteerPool::SMALL_SLOT_SIZE, "every small steer fits a small slot");
