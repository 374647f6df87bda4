#include "SettingBinders.h"

#include "SettingsCatalog.h"
#include "SettingsModel.h"
#include "SpinEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVariant>

#include <utility>

namespace {

// Which setting a control stands for, kept on the control itself.
constexpr char SettingProperty[] = "varnelSetting";
constexpr char MaskProperty[] = "varnelSettingMask";

void MarkBound(QWidget* control, const SettingEntry& entry, std::uint8_t mask)
{
    control->setProperty(SettingProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&entry)));
    control->setProperty(MaskProperty, int(mask));
    if (!entry.help.isEmpty())
        control->setToolTip(entry.help);
}

// The tie between one control and its setting, owned by the control.
class Binding : public QObject {
public:
    // show(always): puts the model's value into the control; with always
    // false only when the control shows something else.
    using Show = std::function<void(bool always)>;

    Binding(QWidget* control, SettingsModel& model, const SettingEntry& entry, std::uint8_t mask,
            QList<QWidget*> companions, Show show)
        : QObject(control), m_control(control), m_model(model), m_entry(entry), m_mask(mask),
          m_companions(std::move(companions)), m_show(std::move(show))
    {
        // A control outliving its model (a window taken apart) writes nowhere.
        MarkBound(control, entry, mask);
        // Leaving the control ends the user's edit of the setting.
        control->installEventFilter(this);
        connect(&model, &QObject::destroyed, this, [this] { m_modelGone = true; });
        connect(&model, &SettingsModel::reset, this, [this] { refresh(true); });
        connect(&model, &SettingsModel::changed, this, [this](const SettingEntry* changed) {
            // A value the control itself just wrote stays as the user typed it.
            if (changed == &m_entry && !m_writing)
                refresh(false);
            else
                showEnabled();
        });
        refresh(true);
    }

    // Runs a write into the model, unless the control is being shown.
    template <typename Write>
    void write(Write&& writeIntoModel)
    {
        if (m_showing || m_modelGone)
            return;
        m_writing = true;
        writeIntoModel(m_model, m_entry);
        m_writing = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && !m_modelGone)
            m_model.endEdit();
        return QObject::eventFilter(watched, event);
    }

private:
    void refresh(bool always)
    {
        m_showing = true;
        m_show(always);
        m_showing = false;
        showEnabled();
    }

    void showEnabled()
    {
        const bool enabled = m_model.enabled(m_entry, m_mask);
        m_control->setEnabled(enabled);
        for (QWidget* companion : std::as_const(m_companions))
            companion->setEnabled(enabled);
    }

    QWidget* m_control;
    SettingsModel& m_model;
    const SettingEntry& m_entry;
    std::uint8_t m_mask;
    QList<QWidget*> m_companions;
    Show m_show;
    bool m_showing = false;
    bool m_writing = false;
    bool m_modelGone = false;
};

}  // namespace

void BindLineEdit(QLineEdit* edit, SettingsModel& model, const SettingEntry& entry, const QList<QWidget*>& companions)
{
    auto* binding = new Binding(edit, model, entry, 0xFF, companions, [edit, &model, &entry](bool) {
        const QString value = model.text(entry);
        if (edit->text() != value)
            edit->setText(value);
    });
    // The field's own text, not the signal's: a typing limit that cuts the
    // text while the user's change is reported is followed by a late signal
    // that still carries the uncut text.
    QObject::connect(edit, &QLineEdit::textChanged, binding, [binding, edit] {
        binding->write([edit](SettingsModel& m, const SettingEntry& e) { m.setText(e, edit->text()); });
    });
}

void BindNoteEdit(QPlainTextEdit* edit, SettingsModel& model, const SettingEntry& entry)
{
    auto* binding = new Binding(edit, model, entry, 0xFF, {}, [edit, &model, &entry](bool) {
        const QString value = model.text(entry);
        if (edit->toPlainText() != value)
            edit->setPlainText(value);
    });
    QObject::connect(edit, &QPlainTextEdit::textChanged, binding, [binding, edit] {
        binding->write([edit](SettingsModel& m, const SettingEntry& e) { m.setText(e, edit->toPlainText()); });
    });
}

void BindSpin(SpinEdit* spin, SettingsModel& model, const SettingEntry& entry, const QList<QWidget*>& companions)
{
    // A load shows the number as the box writes it (an empty or uncorrected
    // text is replaced); a rule's change only when the box shows another value.
    auto* binding = new Binding(spin, model, entry, 0xFF, companions, [spin, &model, &entry](bool always) {
        const int value = model.number(entry);
        if (always ? spin->text() != QString::number(value) : spin->value() != value)
            spin->setValue(value);
    });
    // A number typed but not yet corrected goes in as the box shows it once corrected.
    QObject::connect(spin, &SpinEdit::textChanged, binding, [binding, spin] {
        binding->write([spin](SettingsModel& m, const SettingEntry& e) { m.setNumber(e, spin->value()); });
    });
}

void BindCheckBox(QCheckBox* box, SettingsModel& model, const SettingEntry& entry, std::uint8_t mask)
{
    auto* binding = new Binding(box, model, entry, mask, {}, [box, &model, &entry, mask](bool) {
        box->setChecked(model.bit(entry, mask));
    });
    QObject::connect(box, &QCheckBox::toggled, binding, [binding, mask](bool on) {
        binding->write([mask, on](SettingsModel& m, const SettingEntry& e) { m.setBit(e, mask, on); });
    });
}

void BindEventButton(QPushButton* button, const SettingEntry& entry, const EventDialogOpener& open)
{
    MarkBound(button, entry, entry.where.mask);
    QObject::connect(button, &QPushButton::clicked, button, [&entry, open] { open(entry); });
}

QWidget* BoundControl(const QWidget* root, const SettingEntry& entry, std::uint8_t mask)
{
    const auto controls = root->findChildren<QWidget*>();
    QWidget* whole = nullptr;
    for (QWidget* control : controls) {
        if (control->property(SettingProperty).value<quintptr>() != reinterpret_cast<quintptr>(&entry))
            continue;
        if (control->property(MaskProperty).toInt() == int(mask))
            return control;
        whole = control;
    }
    return whole;
}
