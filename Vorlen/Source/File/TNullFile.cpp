/*
 * Both character reads ask Read, which delivers nothing, and so return their end values.
 */
#include "File/TNullFile.h"

namespace Vorlen {

TINT32 TNullFile::GetCChar()
{
  char cChar;
  if (Read(&cChar, 1) != 1) return -1;
  return TUINT8(cChar);
}

TWCHAR TNullFile::GetWChar()
{
  TWCHAR wcChar;
  if (Read(&wcChar, sizeof(wcChar)) != sizeof(wcChar)) return 0xFFFF;
  return wcChar;
}

}  // namespace Vorlen
