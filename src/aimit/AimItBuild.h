#pragma once

#include "aimit/AimItLayout.h"

#include <QHash>
#include <QWidget>

// Builds a window's controls from its layout table, in the table's order (so the
// decoration drawn first lies behind the rest), and finds them again by objectName.
class AimItControls {
public:
    // `root` holds the controls whose parent is `rootName`.
    AimItControls(QWidget* root, const QString& rootName, const QList<AimLayout::Control>& table);

    template <typename T> T* get(const QString& objectName) const {
        T* w = qobject_cast<T*>(m_controls.value(objectName));
        Q_ASSERT_X(w, "AimItControls", qPrintable(objectName));
        return w;
    }
    // Controls of one kind that are options share this group.
    QButtonGroup* options() const { return m_options; }

private:
    QHash<QString, QWidget*> m_controls;
    QButtonGroup* m_options = nullptr;
};
