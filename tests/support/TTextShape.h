// Matching text against a shape: '#' is one digit, '?' one character, '*'
// any run of characters; everything else stands for itself.
#pragma once

#include <string>

namespace testsupport {

bool MatchesShape(const std::string& a_rText, const std::string& a_rShape);
// True when some part of a_rText matches the shape.
bool ContainsShape(const std::string& a_rText, const std::string& a_rShape);

}  // namespace testsupport
