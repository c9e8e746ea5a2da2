#pragma once
// The system was laid out for fixed Windows folders ("C:\ZELQUA\KOLVAR\CONFIG"
// and friends). On Linux all of them live under one root folder:
//   $KOLVAR_ROOT, or ~/zelqua when it is not set.
// "C:\ZELQUA" is the root itself; any other drive path lands under
// root/<drive letter>. Folder names are lower-cased, so the several
// capitalisations of one Windows folder are the same Linux folder; file names
// are kept exactly as spelled.
#include <QString>

#include "kolvar_core_export.h"

namespace kolvar::paths {

KOLVAR_CORE_EXPORT QString root();
// A Windows folder path ("C:\Zelqua\KOLVAR\Config") as a Linux folder.
KOLVAR_CORE_EXPORT QString windowsFolder(const QString& windowsPath);
// A Windows file path ("C:\ZELQUA\KOLVAR\CONFIG\LOCAL_BD.CFG"): the folder is
// mapped as above and the file name kept.
KOLVAR_CORE_EXPORT QString windowsFile(const QString& windowsPath);
// "C:\ZELQUA\KOLVAR\CONFIG", the folder of the one-line configuration files.
KOLVAR_CORE_EXPORT QString configFolder();
KOLVAR_CORE_EXPORT QString configFile(const QString& fileName);
// The folder of files that lie "beside the program" (params.ini):
// $KOLVAR_PROGRAM_DIR, else the folder of the running executable.
KOLVAR_CORE_EXPORT QString programFolder();
// The temporary folder (the envelope's logo): root/temp.
KOLVAR_CORE_EXPORT QString tempFolder();

}  // namespace kolvar::paths
