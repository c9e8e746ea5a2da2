// The record-panel grid over an in-memory table: what each panel shows, the
// current row kept in view, and the row not moved behind an entry's back.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "dataset/memtable.h"
#include "gradepaineis.h"

using kolvar::DataSet;
using kolvar::FieldType;
using kolvar::GradePaineis;
using kolvar::MemTable;

namespace {

class Grade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tabela.addField(QStringLiteral("NOME"), FieldType::String, 20);
        m_tabela.addField(QStringLiteral("VALOR"), FieldType::Currency);
        m_tabela.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral("###,##0.00"));
        m_tabela.open();
        for (int i = 0; i < 12; ++i) {
            m_tabela.append();
            m_tabela.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("LINHA %1").arg(i));
            m_tabela.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(100050 * i));
            m_tabela.post();
        }
        m_tabela.first();
        m_grade.setCampos({{QStringLiteral("NOME"), QStringLiteral("Nome"), {4, 2}, {4, 16, 120, 20}},
                           {QStringLiteral("VALOR"), QStringLiteral("Valor"), {130, 2}, {130, 16, 90, 20},
                            Qt::AlignRight | Qt::AlignVCenter}});
        m_grade.setPainel(230, 40, 5);
        m_grade.setDataSet(&m_tabela);
        m_grade.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grade));
    }

    MemTable m_tabela;
    GradePaineis m_grade;
};

}  // namespace

TEST_F(Grade, PaineisMostramOsCamposFormatados)
{
    EXPECT_EQ(m_grade.linhas(), 12);
    EXPECT_EQ(m_grade.height(), 5 * 40 + 2 * m_grade.frameWidth());
    EXPECT_EQ(m_grade.texto(3, QStringLiteral("NOME")), "LINHA 3");
    EXPECT_EQ(m_grade.texto(3, QStringLiteral("VALOR")), "3.001,50");
    EXPECT_TRUE(m_grade.texto(12, QStringLiteral("NOME")).isEmpty());
    EXPECT_TRUE(m_grade.retanguloPainel(5).isEmpty());  // below the five in view
    EXPECT_EQ(m_grade.retanguloPainel(1).top(), 40);
}

TEST_F(Grade, LinhaAtualFicaAVista)
{
    m_grade.setFocus();
    QTest::keyClick(&m_grade, Qt::Key_End);
    EXPECT_EQ(m_tabela.recNo(), 11);
    EXPECT_EQ(m_grade.primeiraVisivel(), 7);
    QTest::keyClick(&m_grade, Qt::Key_PageUp);
    EXPECT_EQ(m_tabela.recNo(), 6);
    EXPECT_EQ(m_grade.primeiraVisivel(), 6);
    // The dataset moved elsewhere: the panels follow.
    m_tabela.first();
    EXPECT_EQ(m_grade.primeiraVisivel(), 0);
    // A click makes that panel's row current.
    QTest::mouseClick(m_grade.viewport(), Qt::LeftButton, {}, m_grade.retanguloPainel(3).center());
    EXPECT_EQ(m_tabela.recNo(), 3);
    // Scrolling shows other panels without moving the row.
    m_grade.verticalScrollBar()->setValue(7);
    EXPECT_EQ(m_tabela.recNo(), 3);
    EXPECT_EQ(m_grade.retanguloPainel(8).top(), 40);
}

TEST_F(Grade, NaoMexeNaLinhaEmEdicao)
{
    m_tabela.setRecNo(2);
    m_tabela.edit();
    m_tabela.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("MUDADO"));
    m_grade.setFocus();
    QTest::keyClick(&m_grade, Qt::Key_Down);
    QTest::mouseClick(m_grade.viewport(), Qt::LeftButton, {}, m_grade.retanguloPainel(4).center());
    EXPECT_EQ(m_tabela.recNo(), 2);
    EXPECT_EQ(m_tabela.state(), DataSet::State::Edit);
    m_tabela.cancel();
    EXPECT_EQ(m_grade.texto(2, QStringLiteral("NOME")), "LINHA 2");

    // A row being added is shown as a panel of its own.
    m_tabela.append();
    EXPECT_EQ(m_grade.linhas(), 13);
    EXPECT_EQ(m_grade.primeiraVisivel(), 8);
    m_tabela.cancel();
    EXPECT_EQ(m_grade.linhas(), 12);
}
