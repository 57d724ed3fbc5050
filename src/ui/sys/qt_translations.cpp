/*
 * Puts Qt's own dialogs into Simplified Chinese in two stages: environment variables set before
 * the application object exists, then a default locale and an installed translator once it does.
 * The translator asks the loaded catalogue first and turns to a small fixed table for what is
 * missing there.
 */
#include "ui/sys/qt_translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Chinese translations with the few texts they lack (the file type
// names of Qt 6's file dialog).
class CQtChineseTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        // The table is keyed by context and source text, as in "QAbstractFileIconProvider|Folder".
        // A text missing there too comes back null, which lets Qt go on to the next translator or
        // the source text.
        if (text.isEmpty() && context && sourceText)
            text = Gaps().value(QLatin1String(context) + QLatin1Char('|') + QLatin1String(sourceText));
        return text;
    }

private:
    static const QHash<QString, QString>& Gaps()
    {
        static const QHash<QString, QString> gaps{
            {QStringLiteral("QAbstractFileIconProvider|Folder"), QStringLiteral("文件夹")},
            {QStringLiteral("QAbstractFileIconProvider|Drive"), QStringLiteral("驱动器")},
            {QStringLiteral("QAbstractFileIconProvider|File"), QStringLiteral("文件")},
            {QStringLiteral("QAbstractFileIconProvider|%1 File"), QStringLiteral("%1 文件")},
            {QStringLiteral("QAbstractFileIconProvider|Alias"), QStringLiteral("替身")},
            {QStringLiteral("QAbstractFileIconProvider|Shortcut"), QStringLiteral("快捷方式")},
        };
        return gaps;
    }
};

} // namespace

QTranslator* KvInstallQtTranslations(const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Dates, month names and the default paper follow Simplified Chinese,
    // whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new CQtChineseTranslator(app);
    // On failure only the translator is undone; the default locale set above stays Chinese.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), dir) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void KvUseChineseSystemLocale()
{
    // LC_ALL overrides the single LC_ variables, so it must go before the three set below can
    // count. Its value moves to LANG, which serves the parts that have no variable of their own.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    for (const char* part : {"LC_TIME", "LC_MEASUREMENT", "LC_PAPER"})
        qputenv(part, "zh_CN.UTF-8");
}
