#include "SettingsDocument.h"

#include "SettingsCatalog.h"

#include <QHash>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <vector>

namespace {

// The bytes of a pair as one run: the record, then the directory.
constexpr int PairSize = int(sizeof(TConfigRecord) + sizeof(TUserDirectory));

std::uint8_t* PairByte(SettingsPair& pair, int i)
{
    return i < int(sizeof(TConfigRecord)) ? RecordBytes(pair.config) + i
                                          : DirectoryBytes(pair.users) + (i - int(sizeof(TConfigRecord)));
}
std::uint8_t PairByte(const SettingsPair& pair, int i)
{
    return i < int(sizeof(TConfigRecord)) ? RecordBytes(pair.config)[i]
                                          : DirectoryBytes(pair.users)[i - int(sizeof(TConfigRecord))];
}

// The bytes a step changed, in order: where, what was there, what came.
struct ByteChange {
    std::uint16_t at;
    std::uint8_t before;
    std::uint8_t after;
};
using Changes = std::vector<ByteChange>;

Changes ChangesBetween(const SettingsPair& before, const SettingsPair& after)
{
    Changes changes;
    for (int i = 0; i < PairSize; ++i) {
        const std::uint8_t b = PairByte(before, i);
        const std::uint8_t a = PairByte(after, i);
        if (a != b)
            changes.push_back({static_cast<std::uint16_t>(i), b, a});
    }
    changes.shrink_to_fit();
    return changes;
}

// The changes of a step followed by those of the next, as one.
Changes Followed(const Changes& first, const Changes& next)
{
    Changes merged;
    merged.reserve(first.size() + next.size());
    auto a = first.begin();
    auto b = next.begin();
    while (a != first.end() || b != next.end()) {
        if (b == next.end() || (a != first.end() && a->at < b->at)) {
            merged.push_back(*a++);
        } else if (a == first.end() || b->at < a->at) {
            merged.push_back(*b++);
        } else {
            if (a->before != b->after)
                merged.push_back({a->at, a->before, b->after});
            ++a;
            ++b;
        }
    }
    merged.shrink_to_fit();
    return merged;
}

QString CaptionOf(const SettingEntry& e)
{
    return e.rowCaption.isEmpty() ? e.caption : e.rowCaption;
}

// Whether another setting with an editor carries the same caption.
bool CaptionShared(const SettingEntry& entry)
{
    static const QHash<QString, int> uses = [] {
        QHash<QString, int> count;
        for (const SettingEntry& e : SettingsCatalog())
            if (e.hasEditor)
                ++count[CaptionOf(e)];
        return count;
    }();
    return uses.value(CaptionOf(entry)) > 1;
}

// The caption of the box of one bit of a set of boxes; empty for a whole setting.
QString BoxCaption(const SettingEntry& entry, std::uint8_t mask)
{
    if (entry.kind != SettingKind::ActionSet)
        return {};
    for (const NamedBit& bit : entry.bits)
        if (bit.mask == mask)
            return bit.name;
    return {};
}

}  // namespace

// A step: the bytes it changed, shown again by undo and redo.
class SettingsDocument::Step : public QUndoCommand {
public:
    Step(SettingsDocument& document, const QString& name, Changes changes)
        : QUndoCommand(name), m_document(document), m_changes(std::move(changes))
    {
    }

    // The step has happened already when it is pushed.
    void redo() override
    {
        if (m_done) {
            apply(true);
            shown();
        }
        m_done = true;
    }
    void undo() override
    {
        apply(false);
        shown();
    }

    // Bytes that a later step left changed when it went away, taken in as
    // this step's own, so that undoing this step still gives back the
    // settings as they were before it.
    void takeIn(const Changes& later) { m_changes = Followed(m_changes, later); }

protected:
    virtual void shown() {}

    SettingsDocument& m_document;
    Changes m_changes;

private:
    void apply(bool forth)
    {
        SettingsPair settings = m_document.settings();
        for (const ByteChange& change : m_changes)
            *PairByte(settings, change.at) = forth ? change.after : change.before;
        m_document.restore(settings);
    }

    bool m_done = false;
};

// A step of one setting. Typing in one field (or stepping one number box)
// goes on in the same step until the field is left.
class SettingsDocument::EditStep : public Step {
public:
    static constexpr int Id = 1;

    EditStep(SettingsDocument& document, const SettingEntry& entry, std::uint8_t mask, Changes changes)
        : Step(document, SettingsDocument::StepName(entry, mask), std::move(changes)), m_entry(entry), m_mask(mask)
    {
    }

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const EditStep*>(other);
        if (!m_open || &next->m_entry != &m_entry || !Typed(m_entry))
            return false;
        m_changes = Followed(m_changes, next->m_changes);
        // Typing taken back to what the setting held is no step (the slots
        // beyond a text's length may still differ: they hold no value).
        const SettingsPair& after = m_document.settings();
        SettingsPair before = after;
        for (const ByteChange& change : m_changes)
            *PairByte(before, change.at) = change.before;
        setObsolete(SameSettingValue(m_entry, before, after));
        if (isObsolete())
            handOver();
        return true;
    }
    void undo() override
    {
        m_open = false;
        Step::undo();
    }
    void close() { m_open = false; }

protected:
    void shown() override { emit m_document.stepShown(&m_entry, m_mask); }

private:
    static bool Typed(const SettingEntry& e)
    {
        return e.kind == SettingKind::Text || e.kind == SettingKind::Code || e.kind == SettingKind::Number;
    }

    // A step that goes away may still leave bytes changed: slots beyond the
    // text's length, which hold no value now but which the step before,
    // undone to a longer text, would show. The step before takes them in.
    void handOver()
    {
        const QUndoStack& history = m_document.history();
        const int here = history.index() - 1;
        if (here < 1 || history.command(here) != this)
            return;
        if (const auto* before = dynamic_cast<const Step*>(history.command(here - 1)))
            const_cast<Step*>(before)->takeIn(m_changes);
    }

    const SettingEntry& m_entry;
    std::uint8_t m_mask;
    bool m_open = true;
};

SettingsDocument::SettingsDocument(QObject* parent) : QObject(parent), m_history(new QUndoStack(this))
{
    m_history->setUndoLimit(StepLimit);
    connect(&m_model, &SettingsModel::edited, this, &SettingsDocument::onEdited);
    connect(&m_model, &SettingsModel::editEnded, this, [this] {
        if (m_history->index() > 0)
            if (auto* step = dynamic_cast<const EditStep*>(m_history->command(m_history->index() - 1)))
                const_cast<EditStep*>(step)->close();
    });
    connect(m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

SettingsDocument::~SettingsDocument() = default;

void SettingsDocument::onEdited(const SettingEntry* entry, std::uint8_t mask, const SettingsPair& before)
{
    if (m_restoring)
        return;
    Changes changes = ChangesBetween(before, settings());
    if (!changes.empty())
        m_history->push(new EditStep(*this, *entry, mask, std::move(changes)));
}

void SettingsDocument::replace(const QString& stepName, const SettingsPair& settings)
{
    m_model.endEdit();
    const SettingsPair before = this->settings();
    m_model.load(settings);
    Changes changes = ChangesBetween(before, this->settings());
    if (!changes.empty())
        m_history->push(new Step(*this, stepName, std::move(changes)));
}

void SettingsDocument::restore(const SettingsPair& settings)
{
    m_restoring = true;
    m_model.load(settings);
    m_restoring = false;
}

void SettingsDocument::setFile(const QString& path)
{
    m_filePath = path;
    m_model.endEdit();
    m_history->setClean();
}

bool SettingsDocument::modified() const
{
    return !m_history->isClean();
}

QString SettingsDocument::StepName(const SettingEntry& e, std::uint8_t mask)
{
    // A box of a set of boxes is named by its own caption and its set's.
    const QString box = BoxCaption(e, mask);
    if (!box.isEmpty())
        return box + QStringLiteral(" (") + CaptionOf(e) + u')';
    const QString caption = CaptionOf(e);
    if (!CaptionShared(e))
        return caption;
    QStringList where;
    // An event of a row inside a group is named by its row ("Wyjście 1 załączone").
    if (e.row.isEmpty() && !e.group.isEmpty())
        where << e.group;
    if (!EventTitle(e).isEmpty())
        where << EventTitle(e);
    if (where.isEmpty())
        return caption;
    return caption + QStringLiteral(" (") + where.join(QStringLiteral(", ")) + u')';
}
