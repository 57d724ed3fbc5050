#pragma once

#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"

#include <QCoreApplication>
#include <QEvent>

// Closes every open document of every template, as closing its window
// does, then deletes the windows whose deletion that posted.
inline void CloseAllFormDocs()
{
    for (const auto& t : KvDocTemplates().Templates())
        for (CKvDoc* doc : t->GetDocuments())
            doc->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
