/*
 * Hangs print and print preview on the report window, each run building its own print job on the
 * document.
 */
#include "report/editor_ui/kvar_cmds_print.h"

#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_print_job.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"

#include <QToolBar>

void KvarAddPrintCommands(CKvarChildFrm& frame)
{
    CKvCommandTable& commands = frame.Commands();
    commands.Hang(CommandId::FilePrint, [&frame] {
        CKvarPrintJob job(frame.Doc());
        job.Print(CommandId::FilePrint);
    });
    commands.Hang(CommandId::FilePrintPreview, [&frame] {
        // The window's tool bar goes while the preview shows.
        QToolBar* bar = frame.ToolBar();
        // isHidden tells whether the bar itself was hidden, not whether it can be seen now, so a
        // bar the user had switched off stays off afterwards.
        const bool shown = !bar->isHidden();
        bar->hide();
        CKvarPrintJob job(frame.Doc());
        job.Preview(&frame);
        bar->setVisible(shown);
    });
}
