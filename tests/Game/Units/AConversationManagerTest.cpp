// The conversation manager keeps the active conversation's id.
#include "Units/AConversationManager.h"

#include <gtest/gtest.h>

using namespace Vorlen;

namespace {

// A new manager answers -1. Neither ending conversation 3, the active one, nor ending 12, which
// was not set here, changes the active id from 3.
TEST(AConversationManagerTest, EndingAConversationKeepsTheActiveId)
{
  AConversationManager oConversations;
  EXPECT_EQ(oConversations.GetActiveConversation(), -1);
  oConversations.SetActiveConversation(3);
  oConversations.EndConversation(3);
  oConversations.EndConversation(12);
  EXPECT_EQ(oConversations.GetActiveConversation(), 3);
  EXPECT_TRUE(oConversations.Reset());
}

}  // namespace
