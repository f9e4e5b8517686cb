// The fuzz targets of the fuzz program: each one's name and entry point
// (its LLVMFuzzerTestOneInput under the name FuzzEntry_<name>).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

typedef int (*Entry)(const uint8_t* a_pData, size_t a_uiSize);

struct Target
{
  const char* szName;
  Entry fnEntry;
};

extern const Target g_aTargets[];
extern const size_t g_uiTargetCount;

}  // namespace fuzz
