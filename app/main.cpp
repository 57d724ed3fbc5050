/*
 * Sets up locale, application, message sink and widgets, gets the main window from KvInitInstance,
 * runs the Qt event loop and then takes things down in order. The sink and app are locals
 * registered by pointer, so both registrations are cleared before main returns.
 */
#include "core/app/identity.h"
#include "forms_ui/form_ui_host.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/qt_message_sink.h"
#include "ui/sys/event_loop.h"
#include "ui/sys/qt_translations.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    KvUseChineseSystemLocale();
    KvUseOwnEventLoop();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(KvIdentity::InternalName);
    QApplication::setOrganizationName(QStringLiteral("RoVuruv"));
    // Qt's standard buttons and dialogs in Chinese, as the rest of the program.
    if (!KvInstallQtTranslations())
        std::fprintf(stderr, "kvon: Qt's Chinese translations (qtbase_zh_CN.qm) are missing\n");

    CQtMessageSink sink;
    SetKvMessageSink(&sink);
    CKvonApp app;
    SetKvApp(&app);
    KvInstallWidgets();

    // Stays 1 when KvInitInstance returns null, so a refused start exits with an error code.
    int code = 1;
    if (std::unique_ptr<CKvMainFrm> frame = KvInitInstance(app, QApplication::arguments())) {
        {
            // Form documents open their windows in the main window.
            CFormUiHost formHost(frame.get());
            formHost.Install();
            code = QApplication::exec();
        }
        // The window was built on app, so it goes before ExitInstance.
        frame.reset();
        try {
            app.ExitInstance();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kvon: %s\n", e.what());
        }
    }
    SetKvApp(nullptr);
    SetKvMessageSink(nullptr);
    return code;
}
