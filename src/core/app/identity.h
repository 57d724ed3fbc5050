#pragma once

#include <QString>

// The program's identity texts, shared by every window and message box.
namespace KvIdentity {
inline const QString Version = QStringLiteral("A4.2");
inline const QString DataExt = QStringLiteral("chd");
inline const QString FileTypeText = QStringLiteral("朔禾岚存货数据文件");
inline const QString InternalName = QStringLiteral("Kvon");
inline const QString ProductName = QStringLiteral("朔禾岚存货软件");
inline const QString ModuleCode = QStringLiteral("CH");
// Caption of every message box: product name and version.
inline QString Caption() { return ProductName + QStringLiteral("(") + Version + QStringLiteral("版)"); }
// The caption a few dialogs' messages carry in its place.
inline const QString ShortCaption = QStringLiteral("朔禾岚软件");
} // namespace KvIdentity
