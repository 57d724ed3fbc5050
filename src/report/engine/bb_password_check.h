#pragma once

#include <QString>

// The report password dialog's check of one typed password against a
// stored one (a digest, or a password stored as typed; letter case
// counts).
namespace BbPasswordCheck {

// Typed passwords hold digits and Latin letters only, at most 20.
constexpr int kMaxLength = 20;
QString Mask();
QString Prompt(const QString& name);
// Empty when the typed password matches; else the message to show.
QString Refusal(const QString& typed, const QString& stored);

} // namespace BbPasswordCheck
