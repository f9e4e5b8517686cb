// The base of the camera helpers: one way of moving a camera (following a
// unit, a spline, a bone...). The camera manager holds the current helper and
// one helper per split-screen camera.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class ACameraHelper : public Vorlen::TObject
{
  TDECLARE_CLASS(ACameraHelper, Vorlen::TObject)

public:
  ACameraHelper() = default;
  ~ACameraHelper() override = default;
};
