#pragma once

#include <QObject>
#include <QString>

// Controls are found by composed names such as "ETSMS_We3_Re2"; the lookup
// ignores letter case, so "etsms_we3_re2" finds the same control.
template <typename T>
T* FindNamed(const QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    const auto children = root->findChildren<T*>();
    for (T* child : children) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}
