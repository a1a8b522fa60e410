// A printout as it comes out on paper: the .xlsx printed to PDF by
// LibreOffice headless, then read back with poppler's pdfinfo and pdftotext.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PaperPrintout {
public:
    // Prints the file into a folder of its own; failed() says whether it did.
    explicit PaperPrintout(const QString& xlsxPath);

    bool failed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }

    int pages() const { return pages_; }
    // As pdfinfo names it, like "595.304 x 841.89 pts (A4)".
    QString pageSize() const { return pageSize_; }
    // The printed text split at blanks and line breaks.
    QStringList words() const { return words_; }

private:
    // The program's standard output; empty, with error() set, when it fails.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs);

    QTemporaryDir folder_;
    QString error_;
    int pages_ = 0;
    QString pageSize_;
    QStringList words_;
};
