/*
 * Keeps one entry per receiver with a count of its colliders inside, and reports only the steps
 * from none to one and from one to none. Entries of dead receivers are dropped before an enter or
 * exit is matched.
 */
#include "game/coins/CoinReceiverContacts.h"

#include <algorithm>
#include <cstddef>

namespace magicshop {

void CoinReceiverContacts::ForgetGone() {
    std::erase_if(contacts_, [](const Contact& contact) { return !contact.receiver.IsAlive(); });
}

bool CoinReceiverContacts::Enter(ICoinReceiever* receiver) {
    if (receiver == nullptr) return false;
    // Dead entries go first because Is compares plain addresses: a new receiver allocated at a
    // dead one's address would otherwise inherit its count.
    ForgetGone();
    for (Contact& contact : contacts_)
        if (contact.receiver.Is(receiver)) return ++contact.colliders == 1;
    contacts_.push_back(Contact{CoinReceiverRef(receiver), 1});
    return true;
}

bool CoinReceiverContacts::Exit(ICoinReceiever* receiver) {
    if (receiver == nullptr) return false;
    ForgetGone();
    for (size_t i = 0; i < contacts_.size(); ++i) {
        if (!contacts_[i].receiver.Is(receiver)) continue;
        if (--contacts_[i].colliders > 0) return false;
        contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

std::vector<ICoinReceiever*> CoinReceiverContacts::Clear() {
    std::vector<ICoinReceiever*> inside;
    for (const Contact& contact : contacts_)
        if (ICoinReceiever* live = contact.receiver.Get()) inside.push_back(live);
    contacts_.clear();
    return inside;
}

}  // namespace magicshop
