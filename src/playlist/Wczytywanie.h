#pragma once
// Reading a list into the playlist with every follow-up step (commercial
// merge, local copies, presence tests, full-hour removal, cursor and next
// item, the copy after the read): "~Czytaj", "PlayL", "TerazL", and
// appending the next list ("~Doklej").
#include <string>

namespace pelorix {

class Program;

enum class ZrodloListy { Katalog, PlayL, TerazL };

// "~Czytaj": a list chosen in the lists catalog.
void CzytajPlayliste(Program& p);
// "PlayL": today's playlist YYMMDD.MIX in KatTrybEmisjaPlayLista.
void CzytajPlayL(Program& p);
// "TerazL": the current hour's news list MMDDHH.SEL in KatTrybEmisjaNewsLista.
void CzytajTerazL(Program& p);
// The common loader for the file at the logical path. With a question
// (PlayL, TerazL) the operator is asked first.
void WczytajListe(Program& p, const std::string& plik, ZrodloListy zrodlo, const std::string& pytanie);
// "~Doklej".
void DoklejListe(Program& p);

}  // namespace pelorix
