#pragma once
// What the payment tests share beside the home fixture's payer.
#include "GridHands.h"
#include "HomeFixture.h"

namespace ft {
using namespace rt;

// The tables a payment may write.
inline QStringList moneyTables()
{
    return {QStringLiteral("elder_handin_fee"), QStringLiteral("elder_handin_all"), QStringLiteral("elder_bank")};
}

} // namespace ft
