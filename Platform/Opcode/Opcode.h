// The collision kit: trees over triangle meshes and the colliders that test
// rays, spheres, oriented boxes and capsules against them.
#pragma once

#include "OpcodeAABBTree.h"
#include "OpcodeColliders.h"
#include "OpcodeContainers.h"
#include "OpcodeMeshInterface.h"
#include "OpcodeModel.h"
#include "OpcodeTypes.h"
