/*
 * Defines the class data; the menu behaviour comes from APstlMenuState.
 */
#include "GameInterface/AFrontEndArtGalleryState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndArtGalleryState, APstlMenuState, 0, 1)
