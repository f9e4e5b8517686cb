// The veggie-patch defender's state on the yard units' world.
#include <gtest/gtest.h>
