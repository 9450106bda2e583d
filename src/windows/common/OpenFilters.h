#pragma once
#include <QList>
#include <QStringList>

#include "windows/common/Panels.h"

namespace rigmere {

// The type list of an open panel. With more than one kind, the first entry
// takes them all together, so the panel lists every file its page reads
// from the start; each kind alone follows. None: any file.
QStringList openNameFilters(const QList<FileType>& types);

}  // namespace rigmere
