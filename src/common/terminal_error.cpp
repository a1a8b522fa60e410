/*
 * Turns an errno from a file call into a FileError whose text is a short reason followed by the
 * file's path. It also gives any exception's text for showing, passing the terminal's own messages
 * through unchanged.
 */
#include "common/terminal_error.h"

#include <cerrno>

FileError FileError::fromErrno(int error, const QString& path)
{
    QString text;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        text = QStringLiteral("Файл не найден");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        text = QStringLiteral("File access denied");
        break;
    case ENOSPC:
    case EDQUOT:
        text = QStringLiteral("Диск переполнен");
        break;
    case EMFILE:
    case ENFILE:
        text = QStringLiteral("Открыто слишком много файлов");
        break;
    case ENAMETOOLONG:
        text = QStringLiteral("Недопустимое имя файла");
        break;
    default:
        // Any other errno keeps its number in the text: errno 5 gives "I/O error 5: <path>".
        text = QStringLiteral("I/O error %1").arg(error);
        break;
    }
    return FileError(QStringLiteral("%1: %2").arg(text, path));
}

QString errorText(const std::exception& e)
{
    // The terminal's own errors give back their QString as made; any other exception's what() is
    // read in the local 8-bit encoding.
    if (auto* terminal = dynamic_cast<const TerminalError*>(&e))
        return terminal->message();
    return QString::fromLocal8Bit(e.what());
}
