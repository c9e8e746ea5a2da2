#pragma once
// Where the data modules find their databases.
//
// Registry database "DB_KOLVAR.GDB" (every registry connection uses this rule):
//   1. folder = first line of LOCAL_BD.CFG in the configuration folder
//      (kolvar::paths::configFile), exactly as read: nothing is trimmed, only
//      the line break ("\n", "\r\n" or "\r") ends the line. Without the file
//      the folder is the Linux form of C:\ZELQUA\KOLVAR, that is
//      kolvar::paths::windowsFolder("C:\\ZELQUA\\KOLVAR") + "/".
//   2. a folder ending in neither "\" nor "/" gets a separator: "/" when it is
//      a Linux folder (it starts with "/"), otherwise "\" (a Windows folder, as
//      the database server on a Windows machine sees it; an empty folder
//      therefore becomes "\").
//   3. with IP.CFG in the configuration folder the name is its first line,
//      ":", the folder and "DB_KOLVAR.GDB" (SERVIDOR + D:\DADOS\ gives
//      SERVIDOR:D:\DADOS\DB_KOLVAR.GDB; 127.0.0.1 + /srv/kolvar/ gives
//      127.0.0.1:/srv/kolvar/DB_KOLVAR.GDB). The folder is the server's, so it
//      is kept verbatim. Without IP.CFG the file is opened by this machine:
//      a drive-letter folder (D:\DADOS\) then names a folder of this machine
//      and is mapped by kolvar::paths (root/d/dados/); any other folder is used
//      as it stands.
//
// Finance database "DB_QUORVO.FDB":
//   "params.ini" in kolvar::paths::programFolder(), key PATH of section
//   QUORVO; without the file, the section or the key the name is the design
//   value C:\ZELQUA\Quorvo\DB_QUORVO.FDB. A value with a server prefix
//   ("host:path") is used as it stands; a plain drive-letter path (the design
//   value included) is mapped by kolvar::paths (root/quorvo/DB_QUORVO.FDB).
//
// A configuration file that exists but cannot be read throws ConfigReadError.
//
// Passwords come from kolvar::settings (kDbPassword for the registry,
// kFinanceDbPassword for the finance database, which falls back to the
// registry password), the user from kDbUser ("SYSDBA" when unset). They are
// never written anywhere by this code.
#include <stdexcept>
#include <QString>
#include <QStringList>

namespace kolvar::data {

class ConfigReadError : public std::runtime_error {
public:
    ConfigReadError(const QString& file, const QString& reason);
    QString message() const { return QString::fromUtf8(what()); }
};

inline constexpr const char* kRegistryFileName = "DB_KOLVAR.GDB";
inline constexpr const char* kLocalDbFile = "LOCAL_BD.CFG";
inline constexpr const char* kIpFile = "IP.CFG";
inline constexpr const char* kParamsIni = "params.ini";
// Design values of the two database names, as the Windows installation spells them.
inline constexpr const char* kDefaultRegistryFolder = "C:\\ZELQUA\\KOLVAR";
inline constexpr const char* kDefaultFinanceName = "C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB";

// The first line of a file, without its line break; nullopt-like: `exists`
// tells whether the file was there. Throws ConfigReadError when it exists but
// cannot be read (no permission, a folder of that name).
QString readFirstLine(const QString& path, bool* exists);

// Step 2 of the rule above.
QString withSeparator(const QString& folder);

// The registry database name by the rule above.
QString registryDatabaseName();
// The finance database name by the rule above.
QString financeDatabaseName();

// Connection parameters. The shared registry connection declares the
// Windows-1252 character set; the private ones (catalog, finance link) do not.
QStringList registryParams(bool withCharacterSet);
QStringList financeParams();

}  // namespace kolvar::data
