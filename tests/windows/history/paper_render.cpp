/*
 * Prints an .xlsx to PDF with headless LibreOffice inside a temporary folder, then reads back the
 * page count, page size and words with pdfinfo and pdftotext. The constructor runs the three
 * programs in turn through run(). Once error_ is set, every later run() returns empty without
 * starting anything, which is why the constructor needs so few checks. Both HOME and the
 * LibreOffice profile point into folder_, so each printout keeps its state in its own directory.
 */
#include "windows/history/paper_render.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {
// LibreOffice's first start in a new profile takes a while.
constexpr int RenderTimeoutMs = 100000;
constexpr int ReadTimeoutMs = 20000;
} // namespace

PaperPrintout::PaperPrintout(const QString& xlsxPath)
{
    // A profile of its own, so that runs side by side do not share one.
    const QString profile = QUrl::fromLocalFile(folder_.filePath(QStringLiteral("profile"))).toString();
    run(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                    QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                    folder_.path(), xlsxPath},
        RenderTimeoutMs);
    // soffice names its output after the input's complete base name, e.g. order.xlsx gives
    // order.pdf in folder_.
    const QString pdf = folder_.filePath(QFileInfo(xlsxPath).completeBaseName() + QStringLiteral(".pdf"));
    if (failed())
        return;
    if (!QFileInfo::exists(pdf)) {
        error_ = QStringLiteral("soffice wrote no %1").arg(pdf);
        return;
    }
    const QString info = run(QStringLiteral("pdfinfo"), {pdf}, ReadTimeoutMs);
    static const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression sizeLine(QStringLiteral("^Page size:\\s+(.*)$"), QRegularExpression::MultilineOption);
    // A line missing from pdfinfo's output leaves the capture empty, so the page count is 0 and
    // the page size is empty.
    pages_ = pagesLine.match(info).captured(1).toInt();
    pageSize_ = sizeLine.match(info).captured(1).trimmed();
    words_ = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, ReadTimeoutMs)
                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString PaperPrintout::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (failed())
        return {};
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder_.path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A timeout, a crash and a non-zero exit all count as failure; the process is killed and
    // waited for before its error and stderr go into error_.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        error_ = QStringLiteral("%1 failed: %2 %3")
                     .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
