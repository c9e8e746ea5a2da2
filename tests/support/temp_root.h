#pragma once
// A private KOLVAR_ROOT for one test: a fresh temporary folder that holds the
// configuration folder and any database files, removed afterwards.
#include <QString>
#include <QTemporaryDir>

namespace kolvar::test {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    QString path() const { return m_dir.path(); }
    // Writes a file under the configuration folder (created on demand).
    void writeConfig(const QString& fileName, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// The build tree and source tree, as set by CTest (falls back to the current folder).
QString buildDir();
QString sourceDir();

}  // namespace kolvar::test
