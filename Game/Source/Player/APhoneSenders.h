// The phone's senders: the table by whose row numbers the profile saves a
// message's sender, with each sender's picture. The phone's state offers
// them as its own (AMobilePhoneUIState2::FindSender and GetSenderName).
#pragma once

#include "Vorlen/TPString8.h"

namespace APhoneSenders {

constexpr Vorlen::TINT32 NUM_SENDERS = 17;

// The sender's unit name of a row; empty outside the table.
Vorlen::TPString8 GetName(Vorlen::TINT32 a_iRow);
// The first row of that name, or -1.
Vorlen::TINT32 Find(const Vorlen::TPString8& a_rName);
// The texture section of a row's picture; null outside the table.
const char* GetPicture(Vorlen::TINT32 a_iRow);

}  // namespace APhoneSenders
