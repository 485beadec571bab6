// The plain line beside a message box (platform/plain_line.h), formatted in
// the language of `settings.english`: "embm: " and one printf-style text,
// the English or the Slovak one, with the same arguments in the same order.
#pragma once

#if defined(__GNUC__)
#define EMBM_PRINTF_PAIR __attribute__((format(printf, 1, 3))) __attribute__((format(printf, 2, 3)))
#else
#define EMBM_PRINTF_PAIR
#endif

void tellUser(const char* english, const char* slovak, ...) EMBM_PRINTF_PAIR;

// The same in English whatever the setting: for what happens before the
// settings are read.
void tellUserInEnglish(const char* english, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
