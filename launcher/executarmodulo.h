#pragma once
// The launcher's single routine: load a screen module, create the named
// screen with the application as owner, hand it its context, show it
// modally, then free it, free what the module left owned by the application,
// unregister the module's classes and unload the module.
#include <QString>
#include <stdexcept>

// A failure the launcher reports (message service and standard error) and
// ends on with a non-zero exit status.
class LauncherError : public std::runtime_error {
public:
    explicit LauncherError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct LauncherArgs {
    QString modulo;
    QString classe;
    QString processo;
    int usuario = 0;
    int grupo = 0;
};

// Reads the options from the third argument on (arguments holds them all,
// the program name excluded). Throws LauncherError for a "-usuario=" or
// "-grupo=" value that is not a whole number.
LauncherArgs LerArgumentos(const QStringList& arguments);

// Throws LauncherError when the module cannot be loaded, when the class is not
// a screen, and when the process number is not a number.
void ExecutarModulo(const QString& modulo, const QString& classe, const QString& processo,
                    int usuario, int grupo);
