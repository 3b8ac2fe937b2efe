#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The "mailto:" link of a new message to a customer, every part properly encoded.
QUrl customerMailUrl(const QString &email, const QString &nome);

// Hands a link to the system (the default mail program); tests put a recorder in its place.
using UrlOpener = std::function<bool(const QUrl &)>;
UrlOpener systemUrlOpener();
