#include "inventory/catalogue/ch_stock_function.h"

#include "core/db/kv_dbset.h"
#include "core/text/separated_text.h"
#include "formula/caculate_child.h"
#include "formula/calc_number.h"
#include "formula/calc_split.h"
#include "formula/fetch_error.h"
#include "inventory/catalogue/ch_stock_query.h"

#include <QStringList>
#include <QVariantList>

namespace ChStockFunction {

namespace {

// Characters of a code argument taken as written; anything else is a formula.
const QString kCodeArgumentChars = QStringLiteral("0123456789-;*?\\");
// Opening rows carry an empty or a Null bill number.
const QString kBillNumber = QStringLiteral("ifnull(GNO,'')");

// Evaluates a formula with a nested evaluator; a failure is taken over.
bool EvaluateText(CCaculateChild* calc, const QString& formula, QString* value)
{
    std::unique_ptr<CCaculate> nested = calc->CreateNested();
    if (!nested)
        return false;
    int type = CALC_TYPE_NUMBER;
    if (!nested->Evaluate(value, &type, formula)) {
        calc->CopyErrorFrom(nested.get());
        return false;
    }
    return true;
}

// The argument's raw text, trimmed; fallback when it is blank or absent.
QString Argument(const QString& args, int index, const QString& fallback = {})
{
    int start = 0, end = 0;
    const QString raw = CalcSplit::TrimBlanks(CCaculate::GetArgument(args, index, &start, &end));
    return raw.isEmpty() ? fallback : raw;
}

// The summed column: amounts for a lower-case word, for a sales number its
// sales column; quantities for a word with capitals.
QString SummedColumn(bool lowerCase, const QString& number)
{
    if (!lowerCase)
        return QStringLiteral("NU");
    if (number == QLatin1String("0"))
        return QStringLiteral("MYS");
    if (number == QLatin1String("1"))
        return QStringLiteral("MYM");
    if (number == QLatin1String("2"))
        return QStringLiteral("TAX");
    return QStringLiteral("MY");
}

} // namespace

int Eval(CCaculate* evaluator, const QString& name, const QString& args, QString& value, int& type)
{
    auto* calc = dynamic_cast<CCaculateChild*>(evaluator);
    if (!calc || !name.startsWith(QLatin1String("ch")))
        return 0;
    QString word = name.mid(2);
    QString number;
    if (!CCaculateChild::SplitFetchNumber(word, number))
        return 0;
    const int lowerCase = calc->ParseFetchWord(word);
    if (lowerCase < 0 || word.startsWith(u't'))
        return 0;
    if (!number.isEmpty() && (lowerCase == 0 || number[0] > u'2'))
        return 0;
    return EvalStock(calc, lowerCase == 1, word, number, args, value, type);
}

int EvalStock(CCaculateChild* calc, bool lowerCase, const QString& word, const QString& number,
              const QString& args, QString& value, int& type)
{
    if (!calc->CheckArgumentRange(args, 1, 3))
        return -1;

    StockQuestion question;
    question.salesOnly = !number.isEmpty();

    QString codes = Argument(args, 0);
    if (!CCaculate::IsAllCharsInSet(codes, kCodeArgumentChars)) {
        const QString formula = codes;
        if (!EvaluateText(calc, formula, &codes))
            return -1;
    }
    const int parts = CountFields(codes, u'\\', u'"');
    if (parts > StockQuestion::kParts) {
        calc->SetErrorCode(FETCH_ERR_CODE_PARTS);
        return -1;
    }
    for (int k = 0; k < parts; ++k) {
        const QString part = CalcSplit::TrimBlanks(GetField(codes, k, u'\\', u'"'));
        if (part.isEmpty())
            continue;
        QStringList list;
        if (!calc->EvaluateCodes(part, &list))
            return -1;
        question.given[k] = true;
        question.codes[k] = CCodeSelection(list, QStringLiteral("-"));
    }

    // Months: 0 the bill lines of the months, 1 before the month with its
    // opening rows, 2 up to the month.
    const bool movement = word.startsWith(u'f') || word.startsWith(u'n');
    question.months = movement ? 0 : word.endsWith(u'c') ? 1 : 2;
    question.monthCondition = Argument(args, 1, QStringLiteral("#y"));
    if (!calc->MakeMonthCondition(question.monthCondition, question.months, QStringLiteral("PTT"), kBillNumber,
                                  question.params, &question.monthBounds))
        return -1;
    if (word == QLatin1String("fj"))
        question.direction = 1;
    else if (word == QLatin1String("fd"))
        question.direction = -1;

    QString path;
    if (!EvaluateText(calc, Argument(args, 2, QStringLiteral("#z")), &path) || !calc->OpenDataFile(path))
        return -1;

    question.column = SummedColumn(lowerCase, number);
    question.signedByF = !word.startsWith(u'f');
    double sum = StockQuery::Sum(calc->RunCache(), calc->FetchDatabase(), question);
    if (word[1] == u'd' && word[0] != u'f')
        sum = -sum;
    value = CalcNumber::Canonical(sum);
    type = CALC_TYPE_NUMBER;
    return 1;
}

} // namespace ChStockFunction
