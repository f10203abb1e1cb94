// The fish search's lake list as the navigation tests answer it (fish_lakelist_fake.cpp).
#pragma once

#include <string>
#include <vector>

namespace nav_test {
// The names of the fishing-spot lake records the list answers, in order.
std::vector<std::string>& QwLakes();
}  // namespace nav_test
