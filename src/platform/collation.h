#pragma once
// Which collation the locale's text order (QCollator) comes from on this system.

// Whether it is ICU's, which keeps Unicode's root collation for ASCII in Chinese and English:
// Qt builds it in on Linux (Debian's Qt links ICU); on Windows Qt asks the system, whose order
// of ASCII punctuation is its own.
bool collatesWithIcu();
