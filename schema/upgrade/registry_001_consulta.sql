-- Upgrade of an existing registry database (DB_KOLVAR.GDB): the indexes the
-- Ficha's process search uses. New databases get them from registry.sql.
--
-- Safe to run again: every index is created only when it is missing. It only
-- ever creates indexes named IX_KOLVAR_..., and a column index only when the
-- table has no index of any name that starts with that column (so an index
-- the agency's other programs keep is used, not doubled). Nothing else in the
-- database is changed.
--
-- Run by "kolvar-manutencao atualizar", which then recomputes the index
-- statistics. Run by hand (scripts/firebird-tools.sh isql-fb -b -q -i this-file
-- DATABASE, so the screens may keep the files open), follow it
-- with "kolvar-manutencao estatisticas". Creating an index needs the tables
-- free: run it while the agency is not working.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  -- Registration date: the search compares CAST(LRDATACADASTRO AS DATE).
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_KOLVAR_LCRENAVAM_DATACAD')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_KOLVAR_LCRENAVAM_DATACAD ON LCRENAVAM COMPUTED BY (CAST(LRDATACADASTRO AS DATE))';
END^

EXECUTE BLOCK AS
  DECLARE TABELA VARCHAR(31);
  DECLARE COLUNA VARCHAR(31);
  DECLARE NOME VARCHAR(31);
BEGIN
  -- Plate, CPF/CNPJ, ficha number, and the owner and vehicle of a process
  -- (the name search starts from the owners and reaches their processes).
  FOR SELECT T, C, N FROM (
        SELECT CAST('CDVEICULO' AS VARCHAR(31)) T, CAST('VEIPLACA' AS VARCHAR(31)) C,
               CAST('IX_KOLVAR_CDVEICULO_PLACA' AS VARCHAR(31)) N FROM RDB$DATABASE
        UNION ALL SELECT 'CDPROPRIETARIO', 'PROCPF_CNPJ', 'IX_KOLVAR_CDPROPRIETARIO_CPF' FROM RDB$DATABASE
        UNION ALL SELECT 'LCRENAVAM', 'LRFICHA', 'IX_KOLVAR_LCRENAVAM_FICHA' FROM RDB$DATABASE
        UNION ALL SELECT 'LCRENAVAM', 'LRCODPROPRIETARIO', 'IX_KOLVAR_LCRENAVAM_PROPRIET' FROM RDB$DATABASE
        UNION ALL SELECT 'LCRENAVAM', 'LRCHASSI', 'IX_KOLVAR_LCRENAVAM_CHASSI' FROM RDB$DATABASE)
      INTO :TABELA, :COLUNA, :NOME
  DO
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I
                    JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                    WHERE I.RDB$RELATION_NAME = :TABELA AND S.RDB$FIELD_NAME = :COLUNA
                      AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
                      AND S.RDB$FIELD_POSITION = 0)
        AND NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME)) THEN
      EXECUTE STATEMENT 'CREATE INDEX ' || NOME || ' ON ' || TABELA || ' (' || COLUNA || ')';
  END
END^

SET TERM ; ^
