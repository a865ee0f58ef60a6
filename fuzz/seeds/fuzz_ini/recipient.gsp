[data]
ver=2
name_court=Арбитражный суд г. Москвы
inn=7701234567
kpp=770101001
date_actual=01.02.2024
