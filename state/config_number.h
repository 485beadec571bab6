// Decimal conversion of a settings value: leading white space, an optional
// sign and the digits that follow; anything else ends the number, and a value
// without digits is 0. Values beyond the int range saturate at its ends.
#pragma once

int configNumber(const char* text);
