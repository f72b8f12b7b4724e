#pragma once

namespace magicshop {

// Registers the customer and cashbox component types and the customers' animator behaviour, so
// that levels and templates can name them. Safe to call more than once.
void RegisterCustomerComponents();

}  // namespace magicshop
