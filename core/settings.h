#pragma once
// Secrets and site settings: database passwords, the default password of the
// password screen, the authorization codes of restricted functions.
//
// They are read from one INI file that only its owner may read:
//   $KOLVAR_SETTINGS, or <config folder>/kolvar.ini
// A file that the group or others can read is refused (treated as absent and
// reported once on standard error, without its contents). Every key can be
// overridden by an environment variable: "firebird/password" is
// KOLVAR_FIREBIRD_PASSWORD (tests use this). Values are never logged.
#include <QString>

#include "kolvar_core_export.h"

namespace kolvar::settings {

// Well-known keys.
inline constexpr const char* kDbUser = "firebird/user";
inline constexpr const char* kDbPassword = "firebird/password";
inline constexpr const char* kFinanceDbPassword = "firebird/finance_password";

KOLVAR_CORE_EXPORT QString settingsFile();
// The value of key, or fallback when neither the environment nor the file has it.
KOLVAR_CORE_EXPORT QString value(const QString& key, const QString& fallback = QString());
// Drops what was read, so the next value() reads the file again.
KOLVAR_CORE_EXPORT void reload();

}  // namespace kolvar::settings
